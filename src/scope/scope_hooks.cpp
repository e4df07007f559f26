#include "scope/scope_hooks.h"

ScopeHooksRecord g_scopeHooks;
