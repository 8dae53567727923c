#pragma once
// The operations of zarvon, one row each: the name of its enumerator, its
// word on the command line, the least and the most arguments it takes, its
// arguments and its line as -help shows them, and the function that runs it.
//
// The macro a row is written with says which program runs it. CORE: the
// operation reads and writes no picture or sound file, and zarvon runs it
// itself on Qt Core alone; its function is one of ZarvonTool.cpp. FULL: it
// does, and zarvon hands it, command line and all, to zarvon-full; its
// function is one of FullOperations.cpp. Each of those two files expands the
// table with the other side's rows left out, so that zarvon never names a
// function of the picture and sound side, and a row whose function does not
// exist on the side the row names does not build. ZarvonOptions.cpp reads
// the words, the argument counts, the help and the side from it.
//
// A usage of more than one line goes on at the usage's column. An operation
// without a usage is listed on the last line of -help.
// clang-format off
#define WINZARV_ZARVON_OPERATIONS(CORE, FULL)                                                    \
    FULL(Make, "-make", 2, 2, "WADINFO TARGET",                                                \
         "build TARGET from the directive file and the data directory", RunMake)               \
    FULL(Extract, "-extract", 1, 1, "SOURCE",                                                  \
         "extract SOURCE into the data directory and a new wadinfo.txt", RunExtract)           \
    FULL(DmTex, "-dmtex", 0, 0, "",                                                            \
         "the main WAD's textures as textures/OLDTEX1.TXT, OLDTEX2.TXT", RunDmTex)             \
    FULL(DmPatch, "-dmpatch", 0, 0, "", "the main WAD's patches as pictures in oldpatch/",     \
         RunDmPatch)                                                                           \
    FULL(Check, "-check", 1, 1, "WAD", "check a WAD's structure and contents", RunWadCheck)    \
    CORE(Wadir, "-wadir", 1, 1, "WAD", "list a WAD's directory", RunWadir)                     \
    CORE(Unused, "-unused", 1, 1, "WAD", "report the bytes no entry uses", RunUnused)          \
    CORE(Join, "-join", 2, 2, "TARGET SOURCE",                                                 \
         "add SOURCE's entries to the PWAD TARGET, restorably", RunJoin)                       \
    CORE(Merge, "-merge", 1, 1, "SOURCE", "add SOURCE's entries to the main WAD, restorably",  \
         RunMerge)                                                                             \
    CORE(App, "-app", 1, 1, "SOURCE", "complete SOURCE's sprites and flats from the main WAD", \
         RunApp)                                                                               \
    CORE(Restore, "-restore", 0, 1, "[WAD]",                                                   \
         "undo the last -join, -merge or -app (of the main WAD)", RunRestore)                  \
    FULL(TexPng, "-texpng", 0, 1, "[WAD]",                                                     \
         "every texture of WAD (of the main WAD) composed, as\ntextures/png/NAME.PNG",         \
         RunTexPng)                                                                            \
    CORE(Help, "-help", 0, 0, "", "", RunHelp)                                                 \
    CORE(Version, "-version", 0, 0, "", "", RunVersion)
// clang-format on
