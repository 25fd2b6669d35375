#include "AudioListener.h"
