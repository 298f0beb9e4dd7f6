// The module "rirerir": the component interface that pages use, made of the renderer's native functions.
import {
    cpCreateElement, cpCreateContext, cpToChildArray, cpCloneElement, cpRender, cpUseId, cpUseMemo, cpUseRef,
    cpUseCallback, cpUseEffect, cpUseReducer, cpUseState, cpUseContext, cpSetState, cpForceUpdate, cpFragment,
    cpComponentInit, cpMemo,
} from "__rirerir";

export const options = {};
export const createElement = cpCreateElement;
export const createContext = cpCreateContext;
export const Fragment = cpFragment;
export const toChildArray = cpToChildArray;
export const cloneElement = cpCloneElement;
export const useId = cpUseId;
export const useMemo = cpUseMemo;
export const useCallback = cpUseCallback;
export const useRef = cpUseRef;
export const useEffect = cpUseEffect;
export const useReducer = cpUseReducer;
export const useState = cpUseState;
export const useContext = cpUseContext;
export const memo = cpMemo;

export function createRef() {
    return { current: null };
}

// A plain function, so that classes compiled down to prototypes can call it.
export function Component(props, context) {
    this.props = props;
    this.context = context;
    cpComponentInit.call(this);
}
Component.prototype.setState = cpSetState;
Component.prototype.forceUpdate = cpForceUpdate;
Component.prototype.render = Fragment;

export const render = cpRender;
export const h = cpCreateElement;

const rirerir = {
    h, render, createElement, createContext, toChildArray, cloneElement, createRef, Component, Fragment, useId,
    useMemo, useCallback, useRef, useReducer, useState, useContext, useEffect, options, memo, isRIrerir: true,
};
export default rirerir;
window.rirerir = rirerir;
