#include "calculator/D2S.h"
