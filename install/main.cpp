// Entry of the installer.
int main(int argc, char** argv) { return 0; }
