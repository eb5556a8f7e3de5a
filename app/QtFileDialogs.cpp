/*
 * Turns the program's file requests into Qt dialogs and the user's choice into a FileDialogAnswer.
 * Open and save share Ask, which builds the filter list with QtFilterEntries and takes an entry's
 * extension from QtFilterSuffix; folders go to Qt's directory chooser. A cancelled dialog returns
 * the answer as it was constructed.
 */
#include "app/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace zep {

namespace {

FileDialogAnswer Ask(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks before it overwrites where it matters.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList entries = QtFilterEntries(request.filter);
    if (!entries.isEmpty()) {
        dialog.setNameFilters(entries);
        // The request counts entries from 1, the list from 0; an index out of range leaves the
        // dialog's own selection.
        if (request.filterIndex >= 1 && request.filterIndex <= entries.size())
            dialog.selectNameFilter(entries[request.filterIndex - 1]);
    }
    // As the desktop dialogs do, a name typed without an extension takes the chosen type's.
    const QString defaultSuffix = QString::fromStdString(request.defaultExtension).remove(QLatin1Char('.'));
    auto useSuffixOf = [&dialog, defaultSuffix](const QString& entry) {
        const QString suffix = QtFilterSuffix(entry);
        dialog.setDefaultSuffix(suffix.isEmpty() ? defaultSuffix : suffix);
    };
    // Called once by hand, since filterSelected reports only later choices by the user.
    useSuffixOf(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useSuffixOf);
    if (!request.initialPath.empty())
        dialog.selectFile(QString::fromStdString(request.initialPath));
    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.accepted = true;
    answer.path = dialog.selectedFiles().front().toStdString();
    // indexOf gives -1 for a filter not in the list, so 0 means none and 1 the first entry.
    answer.filterIndex = static_cast<int>(entries.indexOf(dialog.selectedNameFilter())) + 1;
    return answer;
}

} // namespace

QString QtFilterSuffix(const QString& entry) {
    const qsizetype open = entry.lastIndexOf(QStringLiteral("(*."));
    if (open < 0)
        return {};
    // For "Song (*.mid *.smf)" the text after "(*." is "mid *.smf)", and its part before the blank
    // is "mid". A lone pattern still carries the bracket, removed next; "*.*" leaves "*", which
    // counts as no extension.
    QString suffix = entry.mid(open + 3).section(QLatin1Char(' '), 0, 0);
    suffix.remove(QLatin1Char(')'));
    return suffix.contains(QLatin1Char('*')) ? QString() : suffix;
}

QStringList QtFilterEntries(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Steps over pairs of name and patterns: "Song|*.mid;*.smf|" gives "Song (*.mid *.smf)". The
    // closing bar leaves an empty part without a partner, which the loop bound skips.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() || parts[i + 1].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries;
}

FileDialogAnswer QtFileDialogs::AskOpenFile(const FileDialogRequest& request) {
    return Ask(request, QFileDialog::AcceptOpen);
}

FileDialogAnswer QtFileDialogs::AskSaveFile(const FileDialogRequest& request) {
    return Ask(request, QFileDialog::AcceptSave);
}

FileDialogAnswer QtFileDialogs::AskFolder(const FileDialogRequest& request) {
    const QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString::fromStdString(request.title),
                                          QString::fromStdString(request.initialPath));
    FileDialogAnswer answer;
    // Qt returns an empty string when the user cancels.
    if (!folder.isEmpty()) {
        answer.accepted = true;
        answer.path = folder.toStdString();
    }
    return answer;
}

} // namespace zep
