// The precompiled header shared by tests is made with this file's compile.
