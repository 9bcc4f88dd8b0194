/* The build configuration of the vendored espeak-ng (what upstream's config.h.in would give on
 * Debian 12 with the choices below). Synthesis only, synchronous: the samples come back through
 * the callback; no audio output library, no MBROLA, no sonic speed-up, no Klatt or speech-player
 * synthesiser (no voice or variant the programs use needs them). */
#define HAVE_MKSTEMP 1
#define HAVE_NBTOOL_CONFIG_H 0
#define HAVE_DECL_OPTRESET 0
#define HAVE_SYS_ENDIAN_H 0
#define HAVE_ISWBLANK 1

#define USE_ASYNC 0
#define USE_KLATT 0
#define USE_LIBPCAUDIO 0
#define USE_LIBSONIC 0
#define USE_MBROLA 0
#define USE_SPEECHPLAYER 0

#define PACKAGE_VERSION "1.52.0-409-g359f5f39"
