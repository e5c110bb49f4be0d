// Qt's boxes and dialogs behind ShowMessage and TOpenDialog (framework/core/dialogs.h).
#pragma once

#include "framework/core/dialogs.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

// "Palette files (*.pal)|*.PAL" as Qt writes filters: "Palette files (*.pal) (*.PAL)", several
// joined by ";;". The dialog shows the description and hides the trailing pattern list.
QString QtNameFilters(const std::string& filter);

// The folder an open dialog starts in: InitialDir when set, else the current directory when the
// request asks for it, else the user's home.
QString StartFolder(const TOpenDialogRequest& request);

// ShowMessage: a modal box with title as its caption and an OK button, over parent (may be null).
void ShowMessageBox(QWidget* parent, const std::string& title, const std::string& text);
// TOpenDialog: a modal file dialog over parent (may be null) that picks one existing file.
std::optional<std::string> ExecuteOpenDialog(QWidget* parent, const TOpenDialogRequest& request);

// Installs both as the hosts of ShowMessage and TOpenDialog. Each time a box or dialog opens,
// title gives the caption of message boxes and parent the window it belongs to.
void InstallDialogHosts(std::function<std::string()> title, std::function<QWidget*()> parent);
