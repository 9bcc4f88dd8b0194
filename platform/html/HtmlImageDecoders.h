#pragma once
// Picture decoders of the HTML view: JPEG through libjpeg, PNG through zlib's inflate.
// Both refuse pictures larger than HtmlMaxImagePixels and never read past the data given.

#include <QByteArray>
#include <QImage>

constexpr qint64 HtmlMaxImageSide = 16384;
constexpr qint64 HtmlMaxImagePixels = 4096LL * 4096LL;

bool HtmlDecodeJpeg(const QByteArray &Data, QImage &Image);
bool HtmlDecodePng(const QByteArray &Data, QImage &Image);
// Picks the decoder by the data's signature; other formats go to Qt's own readers.
bool HtmlDecodeImage(const QByteArray &Data, QImage &Image);
