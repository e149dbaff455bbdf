// Editor test programs: the hooks between the layers wired as the shell wires them.
#include <gtest/gtest.h>

#include "shell/connect.h"

namespace {

class ConnectLayers : public ::testing::Environment {
    void SetUp() override { APP_ConnectLayers(); }
};

const ::testing::Environment* const g_connect = ::testing::AddGlobalTestEnvironment(new ConnectLayers);

}  // namespace
