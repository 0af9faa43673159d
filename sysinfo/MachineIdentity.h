// What tells this machine apart from others in a fleet of reports, where the
// computer name alone collides across domains and cloned images and changes
// on a rename. Each part is the empty text when it cannot be read; nothing here
// raises or shows a box. COM must be initialised on the calling thread.
#pragma once

#include <string>

struct MachineIdentity {
    std::string uuid;        // SMBIOS system UUID (Win32_ComputerSystemProduct)
    std::string machineGuid; // HKLM\SOFTWARE\Microsoft\Cryptography MachineGuid
    std::string domain;      // the domain the machine joined, or its workgroup
};

MachineIdentity ReadMachineIdentity();
