// Qt's boxes and dialogs behind the platform's ShowMessage and TOpenDialog.
#pragma once

#include "platform/core/dialogs.h"

#include <QString>

#include <string>

// "Palette files (*.pal)|*.PAL" as Qt writes filters: "Palette files (*.pal) (*.PAL)", several
// joined by ";;". The dialog shows the description and hides the trailing pattern list.
QString QtNameFilters(const std::string& filter);

// The folder an open dialog starts in: InitialDir when set, else the current directory when the
// request asks for it, else the user's home.
QString StartFolder(const TOpenDialogRequest& request);

// ShowMessage: a modal box with the application's title and an OK button.
void ShowMessageBox(const std::string& text);
// TOpenDialog: a modal file dialog that picks one existing file.
std::optional<std::string> ExecuteOpenDialog(const TOpenDialogRequest& request);

// Installs both as the platform's hosts.
void InstallDialogHosts();
