/*
 * Picks, at build time, the edition's main pack file name and password caption width.
 */
#include "game/edition.h"

#if defined(TALVENIK_EDITION_JAPANESE)
const char* const kMainPackName = "talvenik.dat";
const int kPasswordCaptionWidth = 192;
#else
const char* const kMainPackName = "talvenik_e.dat";
const int kPasswordCaptionWidth = 512;
#endif
