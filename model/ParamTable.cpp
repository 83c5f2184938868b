#include "model/ParamTable.h"
// Placeholder: the table is being written.
namespace oruk::quarin
{
const ParamSpec& getParamSpec (int) { static ParamSpec s; return s; }
}
