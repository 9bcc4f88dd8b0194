#pragma once
// The user-interface language component: a dispatcher that holds the active language of the
// whole program (seven slots, 1-based; slot 1 English, slot 2 French, the others show English),
// and per-form translation tables that translate a form's captions with it and serve the
// form's run-time messages by key. Texts are Qt Linguist translations (.ts compiled to .qm);
// a switch installs the translator and every open window retranslates at once through Qt's
// LanguageChange event.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>

class QWidget;

class TsiLangDispatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int LanguageCount = 7;

    explicit TsiLangDispatcher(QObject *parent = nullptr);
    ~TsiLangDispatcher() override;

    // The program's one dispatcher (the most recently created one), or null.
    static TsiLangDispatcher *Instance();

    int ActiveLanguage() const { return FActiveLanguage; }
    // Switches every window to the language at once. Values outside 1..7 count as 1.
    void SetActiveLanguage(int language);

    // The language's own name ("English", "Français"); empty for a slot without texts.
    static QString LanguageName(int language);
    // The locale code of the slot's texts ("en", "fr").
    static QString LanguageCode(int language);

signals:
    void LanguageChanged(int language);

private:
    bool loadTranslators(int language);

    int FActiveLanguage = 1;
    std::unique_ptr<QTranslator> FAppTranslator;
    std::unique_ptr<QTranslator> FQtTranslator;
};

// One form's translation table: the form's context (its class name, as the .ui and lupdate
// know it) and the table of its run-time messages, each a key and its English text.
class TsiLang : public QObject {
    Q_OBJECT
public:
    struct Entry {
        const char *Key;
        const char *Text; // English, marked with QT_TRANSLATE_NOOP(context, ...)
    };

    TsiLang(QWidget *form, const char *context, std::initializer_list<Entry> strings = {});

    // The message of a key in the active language; an unknown key answers itself.
    QString GetText(const QString &key) const;
    // Adds or replaces messages (for a form whose table is filled by several units).
    void AddStrings(std::initializer_list<Entry> strings);

    const char *Context() const { return FContext; }

    // Called once the form has been translated after a switch (texts set by code are
    // refreshed here).
    std::function<void()> OnChangeLanguage;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const char *FContext;
    QPointer<QWidget> FForm;
    std::map<QString, const char *> FStrings;
};
