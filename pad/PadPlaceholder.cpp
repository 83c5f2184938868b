// Placeholder until the pad engine lands.
namespace oruk::pad { int placeholder() { return 0; } }
