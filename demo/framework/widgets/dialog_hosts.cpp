/*
 * Translates the framework's dialog requests into Qt dialogs and hands the answers back.
 * InstallDialogHosts registers two lambdas; from then on a message or open dialog reaches the
 * functions here through them. The helpers turn the filter text and start folder into what
 * QFileDialog expects.
 */
#include "dialog_hosts.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <utility>

QString QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Parts come in pairs of description and patterns. "Images|*.bmp;*.ico" becomes "Images (*.bmp
    // *.ico)". A last part without a partner is skipped, and an empty filter splits into one part,
    // so the result is empty.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << parts[i] + " (" + patterns.simplified() + ")";
    }
    return filters.join(";;");
}

QString StartFolder(const TOpenDialogRequest& request) {
    if (!request.InitialDir.empty()) return QString::fromStdString(request.InitialDir);
    if (request.ForceCurrentDirectory) return QDir::currentPath();
    return QDir::homePath();
}

void ShowMessageBox(QWidget* parent, const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, parent);
    box.exec();
}

std::optional<std::string> ExecuteOpenDialog(QWidget* parent, const TOpenDialogRequest& request) {
    QFileDialog dialog(parent, QString::fromStdString(request.Title), StartFolder(request),
                       QtNameFilters(request.Filter));
    // Qt's own dialog everywhere: the same behaviour on every desktop, and one a test can drive.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Skipped for an empty name, so that the dialog opens with nothing preselected.
    if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(request.FileName));
    // Cancelling and accepting without a file both come back as an empty optional, so first()
    // below has an element to return.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
}

void InstallDialogHosts(std::function<std::string()> title, std::function<QWidget*()> parent) {
    // Copies parent, since the second host moves from it; with the two calls swapped, this host
    // would get an empty function.
    SetMessageHost(
        [title, parent](const std::string& text) { ShowMessageBox(parent(), title(), text); });
    SetOpenDialogHost([parent = std::move(parent)](const TOpenDialogRequest& request) {
        return ExecuteOpenDialog(parent(), request);
    });
}
