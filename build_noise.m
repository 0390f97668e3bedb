function built = build_noise(outdir, varargin)
%BUILD_NOISE Compile the noise modules with this host's own mex command.
%   BUILD_NOISE compiles cellnoise, gradnoise and simplex into the current
%   folder. A module whose sources are not in this copy of the project is
%   skipped, with a note saying so.
%   BUILD_NOISE(OUTDIR) writes the modules into OUTDIR (made if missing).
%   BUILD_NOISE(OUTDIR, NAMES) compiles only the modules named in NAMES (a
%   name or a cell array of names); a missing source is then an error.
%   BUILD_NOISE(..., '-v') echoes each compiler command.
%   BUILT = BUILD_NOISE(...) returns the names of the modules compiled.
%
%   Works in MATLAB and in GNU Octave (whose mex calls mkoctfile). Every
%   build passes -ffp-contract=off, so compiler flags such as -march=native
%   cannot fuse multiply-adds and change the results' bits.
%
%   Example:
%     build_noise('mex'); addpath('mex'); d = cellnoise(2, rand(4), rand(4));

  if nargin < 1 || isempty(outdir)
    outdir = pwd;
  end
  verbose = false;
  names = {};
  for k = 1:numel(varargin)
    if ischar(varargin{k}) && strcmp(varargin{k}, '-v')
      verbose = true;
    else
      names = cellstr(varargin{k});
    end
  end

  root = fileparts(mfilename('fullpath'));
  modules = {
    'cellnoise', {'cellnoise/cellnoise_gateway.cpp', 'cellnoise/cellular_kernel.cpp'}
    'gradnoise', {'gradient/gradnoise_entry.cpp', 'gradient/elementwise_gateway.cpp', ...
                  'gradient/gradient_kernel.cpp'}
    'simplex',   {'gradient/simplex_entry.cpp', 'gradient/elementwise_gateway.cpp', ...
                  'gradient/simplex_kernel.cpp'}
  };
  unknown = setdiff(names, modules(:, 1));
  if ~isempty(unknown)
    error('build_noise: unknown module "%s"; the modules are %s.', unknown{1}, ...
          strjoin(modules(:, 1)', ', '));
  end
  if ~isempty(names)
    modules = modules(ismember(modules(:, 1), names), :);
  end

  flags = '-ffp-contract=off -std=c++17 -fvisibility=hidden';
  args = {['-I' root]};
  if verbose
    args{end + 1} = '-v';
  end
  is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
  if is_octave
    % mkoctfile takes its compiler flags from CXXFLAGS: keep the user's (or
    % Octave's defaults) and put ours last, where they win.
    user_flags = getenv('CXXFLAGS');
    setenv('CXXFLAGS', [strtrim(mkoctfile('-p', 'CXXFLAGS')) ' ' flags]);
    restore = onCleanup(@() restore_cxxflags(user_flags)); %#ok<NASGU>
    args{end + 1} = '-DNOISE_HOST_OCTAVE';
  else
    % The modules call the 32-bit "_700" routines of MATLAB's interface;
    % MATLAB's mex adds the interface version export itself.
    args = [args, {'-compatibleArrayDims', '-DNOISE_HOST_MEX_ABI', ...
                   '-DNOISE_API_VERSION_FROM_MEX', ...
                   ['CXXFLAGS="$CXXFLAGS ' flags '"']}];
  end

  built = {};
  for m = 1:size(modules, 1)
    [name, sources] = modules{m, :};
    missing = sources(~cellfun(@(f) exist(fullfile(root, f), 'file') == 2, sources));
    if ~isempty(missing)
      if ~isempty(names)
        error('build_noise: cannot build %s: %s is missing.', name, missing{1});
      end
      fprintf('build_noise: skipped %s (%s is missing)\n', name, missing{1});
      continue;
    end
    if ~exist(outdir, 'dir')
      mkdir(outdir);
    end
    if is_octave
      target = {'-o', fullfile(outdir, [name '.mex'])};
    else
      target = {'-outdir', outdir, '-output', name};
    end
    sources = fullfile(root, sources);
    clear(name);  % a module loaded before is reloaded from the new file
    mex(args{:}, target{:}, sources{:});
    if verbose
      fprintf('\n');
    end
    fprintf('build_noise: built %s in %s\n', name, outdir);
    built{end + 1} = name; %#ok<AGROW>
  end
end

function restore_cxxflags(user_flags)
  if isempty(user_flags)
    unsetenv('CXXFLAGS');
  else
    setenv('CXXFLAGS', user_flags);
  end
end
