namespace oruk::anima { int scenePlaceholder() { return 0; } }
