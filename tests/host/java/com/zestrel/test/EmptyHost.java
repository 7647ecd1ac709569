package com.zestrel.test;

/** A host class with none of the calls out: every call must take its default. */
public final class EmptyHost {
    private EmptyHost() {
    }
}
