// The processors of the machine.
#pragma once

#include <string>

class TcxCpu {
public:
    static TcxCpu& Instance();
    int ProcessorCount() const;
    std::string ProcessorName(int index) const;
};
