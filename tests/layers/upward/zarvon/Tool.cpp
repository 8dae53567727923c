#include "shared/services/Settings.h"
#include "shared/directive/DirectiveFile.h"
