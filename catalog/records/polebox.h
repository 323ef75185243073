#pragma once

#include "data/fieldtype.h"

#include <QComboBox>
#include <QStringList>
#include <functional>

class SeznamPole;

// A field box of the record windows (the edit window's values, the selection window's
// conditions): an editable combo box of a field of type `typ`, whose drop-down list is
// rebuilt from the catalog each time it opens.
class PoleBox : public QComboBox
{
    Q_OBJECT
public:
    explicit PoleBox(TypPole typ, QWidget *parent = nullptr);
    TypPole Typ() const { return m_typ; }
    std::function<void()> beforePopup;
    void showPopup() override;
    // The values become the box's list; the text in the box stays as typed.
    void NastavSeznam(const QStringList &values);

    // A list that comes in parts: it shows what has come and, last, a mark that more is
    // coming, which cannot be chosen. The items before wait aside until it ends.
    void ZacniCteni();
    void PridejCtene(const QStringList &values);
    // Every item is in: the mark goes. With `keepIfEmpty` a list that brought nothing
    // gives the items before back.
    void DokonciCteni(bool keepIfEmpty);
    // The list was given up (closed, failed): what has come stays, so that an item chosen
    // from it as the list closed is the one chosen; with nothing come the items before
    // come back.
    void ZrusCteni();
    bool Cte() const { return m_cte; }
    // The mark that more is coming.
    static QString ZnackaCteni();

Q_SIGNALS:
    // The list has closed, however it was closed.
    void seznamZavren();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SeznamPole *seznam() const;
    // The model changed under the box: what the user typed stays, and where he stood.
    void keepText(const std::function<void()> &change);

    TypPole m_typ;
    QStringList m_predtim;
    bool m_cte = false;
};

// A field box of the type `typ` in `parent`, as both
// record windows have it: editable, nothing typed going into its list, items of one height
// (a section's list may be long), every typed character through the length rule, the
// events of the box and of its line edit seen first by `window`, and `beforePopup` run on
// it before its list opens.
// `textLength` limits a text box (0: no limit): the edit window's box holds what a text
// field of the catalog stores, while a selection row takes a list of values and has no
// limit of its own.
PoleBox *NovyPoleBox(QWidget &parent, TypPole typ, int textLength, QObject &window,
                     std::function<void(PoleBox &)> beforePopup);
