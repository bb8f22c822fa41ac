#include "FileDialogs.h"

#include "common/StringTable.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace {

FileDialogAnswerer& Answerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}

PrintDialogAnswerer& PrintAnswerer()
{
    static PrintDialogAnswerer answerer;
    return answerer;
}

QString Ask(QWidget* parent, const SFileDialogCall& call)
{
    if (Answerer())
        return Answerer()(call);
    const QString caption = LoadString(IDS_TITLE);
    switch (call.nKind) {
    case SFileDialogCall::Open:
        return QFileDialog::getOpenFileName(parent, caption, call.strDirectory,
                                            Platform::QtFilter(call.strFilter));
    case SFileDialogCall::Save: {
        QFileDialog dialog(parent, caption, call.strDirectory, Platform::QtFilter(call.strFilter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(call.strDefaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    case SFileDialogCall::Folder:
        return QFileDialog::getExistingDirectory(parent, caption, call.strDirectory);
    }
    return {};
}

} // namespace

namespace Platform {

QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        if (description.isEmpty())
            break;
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.contains(QLatin1Char('(')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& directory)
{
    return Ask(parent, {SFileDialogCall::Open, filter, directory, {}});
}

QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& directory,
                        const QString& defaultSuffix)
{
    return Ask(parent, {SFileDialogCall::Save, filter, directory, defaultSuffix});
}

QString BrowseForFolder(QWidget* parent, const QString& directory)
{
    return Ask(parent, {SFileDialogCall::Folder, {}, directory, {}});
}

void SetFileDialogAnswerer(FileDialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, unsigned flags)
{
    if (PrintAnswerer())
        return PrintAnswerer()({&printer, parent, flags});
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(LoadString(IDS_TITLE));
    if (flags & PD_NOSELECTION)
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (flags & PD_NOPAGENUMS)
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (flags & PD_HIDEPRINTTOFILE)
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

void SetPrintDialogAnswerer(PrintDialogAnswerer answerer)
{
    PrintAnswerer() = std::move(answerer);
}

} // namespace Platform
