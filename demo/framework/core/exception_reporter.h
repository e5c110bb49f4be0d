// Where the exceptions go that an event handler lets out: the owner of the message loop (the
// application) shows them to the user, and the program goes on. Forms and controls whose
// events run handlers are handed a reporter by whoever makes them.
#pragma once

#include "framework/core/classes.h"

#include <functional>

class TExceptionReporter {
public:
    virtual ~TExceptionReporter() = default;
    // Reports the exception being handled; called inside a catch block. An exception that is
    // not a std::exception passes on.
    virtual void HandleException(TObject* sender) = 0;
};

// Runs handler. An exception it lets out goes to reporter and does not leave this call; with a
// null reporter it passes on to the caller.
inline void RunEventHandler(TExceptionReporter* reporter, TObject* sender,
                            const std::function<void()>& handler) {
    if (reporter == nullptr) {
        handler();
        return;
    }
    try {
        handler();
    } catch (...) {
        reporter->HandleException(sender);
    }
}
