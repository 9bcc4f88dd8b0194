/*
 * Keeps one process-wide dispatcher and a fixed table of seven language slots, and drives Qt
 * translators from them. SetActiveLanguage removes the installed translators, loads the slot's
 * program and Qt catalogs, and installs them. Installing them makes every window retranslate; for
 * English, which has no catalog, a LanguageChange event is sent instead. Each TsiLang filters its
 * form's events and, once the form has retranslated itself, calls the form's OnChangeLanguage.
 */
#include "reader/siLang.h"

#include "reader/ProgramFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTimer>
#include <QWidget>

namespace {

// Set by each dispatcher's constructor, so the most recently made one wins; cleared only by that
// same dispatcher's destructor.
TsiLangDispatcher *gDispatcher = nullptr;

struct LanguageSlot {
    const char *Code;
    const char *Name;
};

// Slots 3 to 7 have no texts: they show the English captions.
const LanguageSlot kSlots[TsiLangDispatcher::LanguageCount] = {
    {"en", "English"},
    {"fr", "Fran\u00e7ais"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
};

// Maps any out-of-range value to slot 1, English: 0 or 8 give 1, while 7 stays 7. Callers index
// kSlots with the result minus one, so the index is always 0..6.
int clampLanguage(int language)
{
    return language < 1 || language > TsiLangDispatcher::LanguageCount ? 1 : language;
}

} // namespace

TsiLangDispatcher::TsiLangDispatcher(QObject *parent) : QObject(parent)
{
    gDispatcher = this;
}

TsiLangDispatcher::~TsiLangDispatcher()
{
    // The translators are taken out of the application before the unique_ptrs free them, so
    // QCoreApplication never keeps a pointer to a deleted translator.
    if (FAppTranslator)
        QCoreApplication::removeTranslator(FAppTranslator.get());
    if (FQtTranslator)
        QCoreApplication::removeTranslator(FQtTranslator.get());
    // A dispatcher made later has already replaced the global, and that one must stay.
    if (gDispatcher == this)
        gDispatcher = nullptr;
}

TsiLangDispatcher *TsiLangDispatcher::Instance()
{
    return gDispatcher;
}

QString TsiLangDispatcher::LanguageName(int language)
{
    return QString::fromUtf8(kSlots[clampLanguage(language) - 1].Name);
}

QString TsiLangDispatcher::LanguageCode(int language)
{
    return QString::fromLatin1(kSlots[clampLanguage(language) - 1].Code);
}

// Returns true only when the program catalog loaded; the Qt catalog is optional. Slots 3 to 7
// (empty code) and English return false without touching the members.
bool TsiLangDispatcher::loadTranslators(int language)
{
    const QString code = LanguageCode(language);
    if (code.isEmpty() || code == QLatin1String("en"))
        return false; // the sources are English
    auto app = std::make_unique<QTranslator>();
    const QString base = QStringLiteral("LoquaversePlus2003_") + code;
    // Built into the program; a copy beside it (translations/) serves as well.
    if (!app->load(base, QStringLiteral(":/i18n"))
        && !app->load(base, ProgramFolder().ProgramDir + QStringLiteral("translations")))
        return false;
    // The program translator is kept only after a successful load; on failure the local unique_ptr
    // frees it on return.
    FAppTranslator = std::move(app);
    // Qt's own texts (standard buttons of message boxes and dialogs).
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + code,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        FQtTranslator = std::move(qt);
    return true;
}

void TsiLangDispatcher::SetActiveLanguage(int language)
{
    language = clampLanguage(language);
    // Old translators are removed before loading, so a failed load leaves none installed and the
    // English sources show.
    if (FAppTranslator) {
        QCoreApplication::removeTranslator(FAppTranslator.get());
        FAppTranslator.reset();
    }
    if (FQtTranslator) {
        QCoreApplication::removeTranslator(FQtTranslator.get());
        FQtTranslator.reset();
    }
    FActiveLanguage = language;
    // Qt searches the most recently installed translator first, so the program catalog, installed
    // last, wins over Qt's for the same text.
    if (loadTranslators(language)) {
        if (FQtTranslator)
            QCoreApplication::installTranslator(FQtTranslator.get());
        // Installing sends LanguageChange to every widget, synchronously.
        QCoreApplication::installTranslator(FAppTranslator.get());
    } else if (QCoreApplication::instance()) {
        // Back to the English sources: tell every window all the same.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    // Emitted even when the language did not change. It comes before the forms' deferred
    // OnChangeLanguage refreshes, which wait for a zero timer.
    emit LanguageChanged(language);
}

// The form becomes the table's parent, so the table lives exactly as long as the form; with a null
// form nothing is watched.
TsiLang::TsiLang(QWidget *form, const char *context, std::initializer_list<Entry> strings)
    : QObject(form), FContext(context), FForm(form)
{
    AddStrings(strings);
    if (form)
        form->installEventFilter(this);
}

void TsiLang::AddStrings(std::initializer_list<Entry> strings)
{
    // A key given twice keeps its last text.
    for (const Entry &e : strings)
        FStrings[QString::fromLatin1(e.Key)] = e.Text;
}

QString TsiLang::GetText(const QString &key) const
{
    const auto it = FStrings.find(key);
    if (it == FStrings.end())
        return key;
    // QCoreApplication::translate returns the English text itself when the active catalog has no
    // entry for it in this context.
    return QCoreApplication::translate(FContext, it->second);
}

bool TsiLang::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FForm && event->type() == QEvent::LanguageChange && OnChangeLanguage) {
        // The form's own retranslation runs in its changeEvent, after this filter: refresh
        // the code-set texts once it is done.
        QPointer<TsiLang> self(this);
        // The QPointer and the context object both guard against the table being destroyed before
        // the zero timer fires; exceptions from the handler are swallowed so none escape into the
        // event loop.
        QTimer::singleShot(0, this, [self] {
            if (self && self->OnChangeLanguage) {
                try {
                    self->OnChangeLanguage();
                } catch (...) {
                }
            }
        });
    }
    // The event is never consumed, so the form's own changeEvent still runs.
    return QObject::eventFilter(watched, event);
}
