// Dialogs and message boxes. Their windows belong to whoever hosts the program: the
// application installs hosts that show them, tests install hosts that answer them. Without a
// host, an open dialog is cancelled and a message goes to standard error.
#pragma once

#include "framework/core/classes.h"

#include <functional>
#include <optional>
#include <string>

// When true, an open dialog whose InitialDir is empty starts in the current directory. False
// until the application sets it.
extern bool ForceCurrentDirectory;

// What an open dialog proposes to its host.
struct TOpenDialogRequest {
    std::string Title;
    std::string Filter; // "description|pattern" pairs joined by '|'
    std::string FileName;
    std::string InitialDir;
    bool ForceCurrentDirectory;
};

// Shows the dialog; the name of the confirmed file, or nothing when the user cancels.
using TOpenDialogHost = std::function<std::optional<std::string>(const TOpenDialogRequest&)>;
// Installs host (empty removes it) and returns the one installed before.
TOpenDialogHost SetOpenDialogHost(TOpenDialogHost host);

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner);

    std::string ClassName() const override { return "TOpenDialog"; }

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& filter) { filter_ = filter; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& dir) { initialDir_ = dir; }

    // Asks the host; true when the user confirmed a file, which FileName then names. False
    // (FileName unchanged) on cancel or without a host.
    bool Execute();

private:
    std::string title_;
    std::string filter_;
    std::string fileName_;
    std::string initialDir_;
};

using TMessageHost = std::function<void(const std::string& text)>;
// Installs host (empty removes it) and returns the one installed before.
TMessageHost SetMessageHost(TMessageHost host);

// Shows text in a message box with an OK button and returns when the user has closed it.
void ShowMessage(const std::string& text);
