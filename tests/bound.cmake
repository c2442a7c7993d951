# Real controls bound to data sources: conversion, refusal, unknown columns.
orvela_test(test_bound LIBS orvela_toolkit SOURCES test_bound.cpp test_data_helpers.h)
