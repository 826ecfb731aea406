#include "core/variant/container_type_validate.h"
