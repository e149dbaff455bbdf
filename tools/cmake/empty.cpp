// Placeholder for a subsystem with no sources yet.
