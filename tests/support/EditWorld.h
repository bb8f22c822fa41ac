#pragma once

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/TestEnv.h"

#include <QWidget>

/**
 * A world for text children: a private registry with the program's root key and an empty
 * DefaultFont key, and a shown note-like owner window.
 */
struct SEditWorld
{
    CTestEnv env;
    CRegistry registry;
    QWidget owner;

    SEditWorld()
    {
        registry.Open(env.RegistryPath());
        registry.CreateKey(RegKeys::Root, QString());
        registry.CreateKey(RegKeys::Font, QString());
        owner.resize(320, 220);
        owner.show();
    }
};
