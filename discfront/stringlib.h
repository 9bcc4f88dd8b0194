#pragma once
// Small string helpers of the disc browser.

#include <QString>

// The first N characters of S; empty when N < 1 or S is shorter than N.
QString Left(const QString &S, int N);
// The last N characters of S; empty when N < 1 or S is shorter than N.
QString Right(const QString &S, int N);
