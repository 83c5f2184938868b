#include "engine/Sample.h"
namespace oruk::quarin { void Sample::makeOverview() { overview.assign (256, 0.0f); } }
