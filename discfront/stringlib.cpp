/*
 * Bounded substring helpers that return empty, not a shorter string, when N is out of range.
 */
#include "discfront/stringlib.h"

QString Left(const QString &S, int N)
{
    if (N < 1 || S.size() < N)
        return QString();
    return S.left(N);
}

QString Right(const QString &S, int N)
{
    if (N < 1 || S.size() < N)
        return QString();
    return S.right(N);
}
