// Records the message boxes code under test shows and answers them in turn.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tools/ui/MessageDlg.h"

class BoxRecorder {
public:
    // Answers are given in order; once they run out a box gets its safe answer
    // (OK for an OK box, No, Cancel otherwise).
    explicit BoxRecorder(std::deque<int> answers = {})
        : answers_(std::move(answers)), responder_([this](const MessageRequest& request) { return answer(request); })
    {
    }

    const std::vector<MessageRequest>& boxes() const { return boxes_; }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const MessageRequest& box : boxes_) result.push_back(box.text);
        return result;
    }

private:
    int answer(const MessageRequest& request)
    {
        boxes_.push_back(request);
        if (!answers_.empty()) {
            const int next = answers_.front();
            answers_.pop_front();
            return next;
        }
        switch (request.style & MB_TYPEMASK) {
        case MB_OK: return IDOK;
        case MB_YESNO: return IDNO;
        default: return IDCANCEL;
        }
    }

    std::deque<int> answers_;
    std::vector<MessageRequest> boxes_;
    ScopedMessageResponder responder_;
};
