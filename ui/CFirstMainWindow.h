// The program's main window in its first form: the input view over the one document, with the
// program's title and icon.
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
