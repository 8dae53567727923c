#include "shared/directive/DirectiveFile.h"
#include "../app/WinZarv.h"
