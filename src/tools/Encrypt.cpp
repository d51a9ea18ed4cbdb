#include "tools/Encrypt.h"
