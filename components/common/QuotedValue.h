#pragma once
// The builders reach the attribute value helpers under this name.
#include "model/HtmlText.h"
