// A window holding the input view alone over a document, with the program's title and icon: the
// input page without the rest of the main frame. The program itself starts CMainFrame; the page's
// tests and its Calculate benchmark use this smaller host.
#pragma once

#include <QMainWindow>

class CCommandBinder;
class CTavrelDoc;
class CTavrelView;

class CFirstMainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// The window shows `doc` (not owned), which it starts as a new document.
    explicit CFirstMainWindow(CTavrelDoc& doc, QWidget* parent = nullptr);
    ~CFirstMainWindow() override;

    CTavrelView* InputView() const { return m_view; }
    CCommandBinder* Commands() const { return m_commands; }

private:
    void UpdateTitle();

    CTavrelDoc& m_doc;
    CTavrelView* m_view = nullptr;
    CCommandBinder* m_commands = nullptr;
};
