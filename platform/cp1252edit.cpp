// Edit widgets limited to Windows-1252 text.
#include "platform/cp1252edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QValidator>

#include "platform/msgqueue.h"
#include "platform/qttext.h"

namespace {

// Runs on every change of a line edit, typed, pasted or composed: the change keeps what fits.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Returning Acceptable for whatever arrives means the line edit never rejects a whole change;
    // the text is trimmed in place instead. The cursor position goes along, so it can be corrected
    // when characters before it are dropped.
    State validate(QString& input, int& pos) const override
    {
        if (PLT_DropUnencodable(&input, &pos))
            MessageBeep(0);
        return Acceptable;
    }
};

class Cp1252TextEdit : public QPlainTextEdit {
protected:
    // Keys without text, such as the arrows, and keys whose text fits entirely take the normal Qt
    // path, so editing keys and shortcuts keep their behaviour.
    void keyPressEvent(QKeyEvent* e) override
    {
        QString text = e->text();
        if (text.isEmpty() || !PLT_DropUnencodable(&text)) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        MessageBeep(0);
        if (!text.isEmpty())
            insertPlainText(text);
        // Accepting the event stops Qt from offering the same key to the parent widget.
        e->accept();
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        QString text = e->commitString();
        if (!PLT_DropUnencodable(&text)) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        MessageBeep(0);
        // The event is rebuilt around the shortened commit string, while the preedit text, its
        // attributes and the replacement range stay as the input method sent them.
        QInputMethodEvent kept(e->preeditString(), e->attributes());
        kept.setCommitString(text, e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&kept);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QString text = source->text();
        if (PLT_DropUnencodable(&text))
            MessageBeep(0);
        insertPlainText(text);
    }
};

}  // namespace

// The edit is the validator's parent and so deletes it.
void PLT_KeepLineEditCp1252(QLineEdit* edit) { edit->setValidator(new Cp1252Validator(edit)); }

QPlainTextEdit* PLT_MakeCp1252TextEdit() { return new Cp1252TextEdit; }
