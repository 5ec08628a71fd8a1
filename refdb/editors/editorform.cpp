#include "refdb/editors/editorform.h"

#include "refdb/editors/editorfields.h"
#include "refdb/editors/recordnavigator.h"
#include "shared/text/text.h"
#include "shared/widgets/entrynote.h"
#include "shared/widgets/selectalledit.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {
namespace {

// "txtThickness" -> "lblThickness"
QString labelName(const QString &box)
{
    return QStringLiteral("lbl") + box.mid(3);
}

} // namespace

EditorForm EditorForm::build(QDialog &dialog, const EditorSpec &spec, UnitSystem units)
{
    EditorForm form;
    dialog.setObjectName(qtext(spec.form));
    dialog.setWindowTitle(qtext(spec.caption));
    dialog.setModal(true);

    auto *frame = new QGroupBox(QStringLiteral("Current Record"), &dialog);
    frame->setObjectName(QStringLiteral("fraRecord"));
    auto *fields = new QVBoxLayout(frame);

    auto addBox = [&](const QString &boxName, const QString &caption, const EditorField *field) {
        auto *label = new QLabel(caption, frame);
        label->setObjectName(labelName(boxName));
        auto *edit = new SelectAllEdit(frame);
        edit->setObjectName(boxName);
        label->setBuddy(edit);
        if (field && !field->note.empty()) {
            auto *row = new QHBoxLayout;
            auto *note = new QLabel(qtext(field->note), frame);
            note->setObjectName(labelName(boxName) + QStringLiteral("Note"));
            row->addWidget(label);
            row->addStretch(1);
            row->addWidget(note);
            fields->addLayout(row);
        } else {
            fields->addWidget(label);
        }
        fields->addWidget(edit);
        fields->addSpacing(dialog.fontMetrics().lineSpacing() / 2);
        form.boxes.push_back(edit);
    };

    addBox(QStringLiteral("txtName"), qtext(spec.nameCaption), nullptr);
    for (const EditorField &f : spec.fields)
        addBox(qtext(f.box), labelCaption(f, units), &f);
    fields->addStretch(1);

    // Wide enough for the longest name the table holds.
    const int nameWidth = spec.nameWidth();
    form.boxes.front()->setMaxLength(nameWidth);
    form.boxes.front()->setMinimumWidth(dialog.fontMetrics().averageCharWidth() * (nameWidth + 6));

    auto makeButton = [&dialog](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, &dialog);
        b->setObjectName(name);
        // Enter in a box must not run a command.
        b->setAutoDefault(false);
        return b;
    };
    form.find = makeButton(QStringLiteral("cmdFind"), QStringLiteral("Find Record..."));
    form.add = makeButton(QStringLiteral("cmdAddNew"), QStringLiteral("Add Record"));
    form.remove = makeButton(QStringLiteral("cmdDelete"), QStringLiteral("Delete Record"));
    form.close = makeButton(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    form.find->setToolTip(QStringLiteral("Find Next: F3"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(form.find);
    buttons->addWidget(form.add);
    buttons->addWidget(form.remove);
    buttons->addStretch(1);
    buttons->addWidget(form.close);

    form.navigator = new RecordNavigator(&dialog);

    auto *layout = new QGridLayout(&dialog);
    layout->addWidget(frame, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(form.navigator, 1, 0);
    // What a box stored when it was not what was typed; the editor never
    // stops the user with a message box for it.
    layout->addWidget(new EntryNoteLine(&dialog), 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    form.boxes.front()->setFocus(Qt::OtherFocusReason);
    return form;
}

} // namespace kelvane
