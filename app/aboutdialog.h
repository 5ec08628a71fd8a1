#pragma once

// frmAbout: the program's icon and title with an OK button.

#include <QDialog>

namespace kelvane {

class UserPrompts;

inline constexpr int kAboutHelpContext = 151;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(UserPrompts &prompts, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    UserPrompts &m_prompts;
};

} // namespace kelvane
