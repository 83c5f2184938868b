namespace oruk::quarin::ui { int controlsPlaceholder() { return 0; } }
