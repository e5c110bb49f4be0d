/*
 * Routes open dialogs and messages to replaceable host functions, each kept in a function-local
 * static that the setters swap. Execute builds a request from the dialog's fields and stores the
 * host's answer.
 */
#include "framework/core/dialogs.h"

#include <iostream>
#include <utility>

bool ForceCurrentDirectory = false;

namespace {
TOpenDialogHost& OpenDialogHost() {
    static TOpenDialogHost host;
    return host;
}

TMessageHost& MessageHost() {
    static TMessageHost host;
    return host;
}
} // namespace

TOpenDialogHost SetOpenDialogHost(TOpenDialogHost host) {
    return std::exchange(OpenDialogHost(), std::move(host));
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() {
    const TOpenDialogHost& host = OpenDialogHost();
    // Calling an empty std::function would throw, so a missing host is treated as a cancel.
    if (!host) return false;
    std::optional<std::string> chosen =
        host(TOpenDialogRequest{title_, filter_, fileName_, initialDir_, ForceCurrentDirectory});
    // fileName_ is written only past this point, so a cancel keeps the earlier name.
    if (!chosen) return false;
    fileName_ = std::move(*chosen);
    return true;
}

TMessageHost SetMessageHost(TMessageHost host) {
    return std::exchange(MessageHost(), std::move(host));
}

void ShowMessage(const std::string& text) {
    const TMessageHost& host = MessageHost();
    if (host)
        host(text);
    else
        std::cerr << text << '\n';
}
