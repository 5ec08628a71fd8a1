#include "app/qtprompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>

namespace kelvane {
namespace {

const QString kTitle = QStringLiteral("Kelvane");

QWidget *dialogParent()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

void message(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, kTitle, text, QMessageBox::Ok, dialogParent());
    box.exec();
}

// A file dialog that keeps the project filter and refuses names in a
// folder that does not exist, instead of handing such a name on to fail
// later.
std::optional<QString> runFileDialog(QFileDialog &dialog)
{
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        const QFileInfo info(chosen);
        if (info.absoluteDir().exists())
            return QDir::toNativeSeparators(info.absoluteFilePath());
        QMessageBox::warning(&dialog, kTitle,
                             QStringLiteral("%1\nThe folder does not exist. Check the path and try again.")
                                 .arg(QDir::toNativeSeparators(chosen)));
    }
}

} // namespace

void QtPrompts::warning(const QString &text)
{
    message(QMessageBox::Warning, text);
}

void QtPrompts::information(const QString &text)
{
    message(QMessageBox::Information, text);
}

void QtPrompts::error(const QString &text)
{
    message(QMessageBox::Critical, text);
}

UserPrompts::Answer QtPrompts::question(const QString &text, bool withCancel)
{
    QMessageBox box(QMessageBox::Question, kTitle, text,
                    withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                               : QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

std::optional<QString> QtPrompts::openFileName(const QString &title, const QString &filter,
                                               const QString &defaultSuffix)
{
    QFileDialog dialog(dialogParent(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    return runFileDialog(dialog);
}

QStringList QtPrompts::openFileNames(const QString &title, const QString &filter)
{
    QFileDialog dialog(dialogParent(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList files;
    for (const QString &file : dialog.selectedFiles())
        files << QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    return files;
}

std::optional<QString> QtPrompts::saveFileName(const QString &title, const QString &initialName,
                                               const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(dialogParent(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    return runFileDialog(dialog);
}

bool QtPrompts::printerSetup(QPrinter &printer, const QString &printFile)
{
    QPrintDialog dialog(&printer, dialogParent());
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // Choosing the printer and its paper only; printing comes later.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (auto *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    // Qt's own proposal is the job's name in the working folder; ours is
    // the project's name beside it. The dialog asks before replacing it.
    if (!printFile.isEmpty() && (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())) {
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(printFile);
    }
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    QObject::connect(help, &QShortcut::activated, &dialog, [this] { showHelp(kPrintingHelpContext); });
    return dialog.exec() == QDialog::Accepted;
}

void QtPrompts::showHelp(int context)
{
    if (m_helpViewer)
        m_helpViewer(context);
}

} // namespace kelvane
