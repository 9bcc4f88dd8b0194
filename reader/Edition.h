#pragma once
// Which of the reader's two programs the window's code is built into: LoquaversePlus2003, or its
// basic edition Loquaverse2003 (the object library lq_reader_basic, compiled with
// LQ_BASIC_EDITION=1). Code branches on the constant with `if constexpr` or a plain `if`, so that
// both editions compile every branch; the preprocessor is used only where declarations differ.

#if defined(LQ_BASIC_EDITION) && LQ_BASIC_EDITION
inline constexpr bool BasicEdition = true;
#else
inline constexpr bool BasicEdition = false;
#endif

namespace LqEdition {

// The program's title: the default window caption and application title, the Name the settings
// file is given at exit, the tray balloon's title.
inline constexpr const char *Title = BasicEdition ? "Loquaverse 2003" : "Loquaverse Plus 2003";
// What the tray icon's hint starts with.
inline constexpr const char *TrayHintPrefix = BasicEdition ? "Loquaverse 2003 - " : "Loquaverse Plus 2003 - ";
// The program file's name, which the document type's open command names.
inline constexpr const char *ProgramFile = BasicEdition ? "Loquaverse2003" : "LoquaversePlus2003";

// The most characters the basic edition's editor keeps (paragraph ends count two).
inline constexpr int BasicTextLimit = 16384;

} // namespace LqEdition
