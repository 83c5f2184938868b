// The pad panel's sources live in this folder.
namespace oruk::pad { void panelLibraryAnchor() {} }
