// fuzz-sources: discfront/HTMLPars.cpp discfront/stringlib.cpp platform/html/HtmlPrepass.cpp platform/html/HtmlNesting.cpp
// fuzz-includes: discfront platform/html
// fuzz-qt: Core
// The disc browser's tag parser and the page pass that finds META tags and include comments.
// Properties: parameter names are upper case; inserted text is never searched for includes again.
#include "discfront/HTMLPars.h"
#include "html/HtmlPrepass.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = HtmlDecodePageBytes(bytes);

    THTMLParser parser;
    parser.SetLinesFromText(text);
    parser.Execute();
    for (const auto &item : parser.Tags) {
        if (auto *tag = dynamic_cast<THTMLTag *>(item.get())) {
            if (tag->Name != tag->Name.toUpper())
                std::abort();
            for (const auto &p : tag->Params)
                if (p->Name != p->Name.toUpper())
                    std::abort();
        }
    }

    // Every include answers with the page's own text, include comments and all.
    int includes = 0;
    THtmlPrepassEvents events;
    events.Meta = [](const QString &, const QString &, const QString &) {};
    events.Include = [&](const QString &, const QStringList &) -> QByteArray {
        ++includes;
        return bytes.left(4096);
    };
    const THtmlPrepassResult r = HtmlPrepass(text, events);
    if (includes > text.count(QLatin1String("<!--#")))
        std::abort();
    if (r.HasRefresh && r.RefreshDelay < 1)
        std::abort();
    return 0;
}
