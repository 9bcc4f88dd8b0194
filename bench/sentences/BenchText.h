#pragma once
// Text and dictionary shared by the sentence and editor benchmarks.

#include "language/LQNPLang.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// The novel, paragraph ends as LF; with dropBlank, one block without empty paragraphs.
inline QString LoadText(const QString &path, bool dropBlank)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return {};
    }
    QString t = QString::fromUtf8(f.readAll());
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!dropBlank)
        return t;
    QStringList lines = t.split(QLatin1Char('\n'));
    lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    return lines.join(QLatin1Char('\n'));
}

// The command line's path, else the corpus beside the source tree, else the shared corpus.
inline QString LoadCorpus(int argc, char **argv, bool dropBlank)
{
    if (argc > 1)
        return LoadText(QString::fromLocal8Bit(argv[1]), dropBlank);
    for (const char *p : {LQ_SOURCE_DIR "/../shared/corpus/war-and-peace.txt", "/work/shared/corpus/war-and-peace.txt"})
        if (QFile::exists(QString::fromLocal8Bit(p)))
            return LoadText(QString::fromLocal8Bit(p), dropBlank);
    std::fprintf(stderr, "war-and-peace.txt not found; give its path\n");
    return {};
}

// A dictionary of the most frequent words of four letters or more.
inline void FillDictionary(const QString &text, int count, TLQDictionary &dict)
{
    QHash<QString, int> freq;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        ++freq[it.next().captured()];
    std::vector<std::pair<int, QString>> byCount;
    for (auto it = freq.cbegin(); it != freq.cend(); ++it)
        byCount.emplace_back(it.value(), it.key());
    std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (size_t i = 0; i < byCount.size() && dict.Count() < count; ++i)
        dict.SetEntry(byCount[i].second, byCount[i].second.toUpper() + QStringLiteral(" said"), i % 3 == 0);
}

} // namespace bench
