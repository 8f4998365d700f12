#pragma once
// The "HTML Previewer" window: the text as read-only coloured source above
// the same text rendered by the browser.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QsciScintilla;
class LexClass;

namespace tw {
class BrowserView;
}

class frmPreview : public QDialog {
    Q_OBJECT
public:
    frmPreview(const QString& text, const QString& folder, QWidget* parent = nullptr);

    // Fills the source view and the browser.
    void loadWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showTitle();
    void showHelp();

    QString m_text;
    QString m_folder;
    QsciScintilla* m_source = nullptr;
    LexClass* m_lexer = nullptr;
    tw::BrowserView* m_browser = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_close = nullptr;
    bool m_bodyShown = false;
};
