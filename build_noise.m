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
  % Each module is built from every source of its folder but the other
  % modules' entry files (*_entry.cpp); its own entry file must be there.
  modules = {
    'cellnoise', 'cellnoise', 'cellnoise_gateway.cpp'
    'gradnoise', 'gradient',  'gradnoise_entry.cpp'
    'simplex',   'gradient',  'simplex_entry.cpp'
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
  % Sources named *_avx2.cpp hold the AVX2 variants of a kernel, chosen at
  % run time where the processor has AVX2; never with fused multiply-adds.
  avx2_flags = '-mavx2 -mno-fma';
  args = {['-I' root]};
  if verbose
    args{end + 1} = '-v';
  end
  is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
  if is_octave
    % mkoctfile takes its compiler flags from CXXFLAGS: keep the user's (or
    % Octave's defaults) and put ours last, where they win.
    user_flags = getenv('CXXFLAGS');
    base_flags = strtrim(mkoctfile('-p', 'CXXFLAGS'));
    if ~isempty(user_flags)
      base_flags = user_flags;
    end
    restore = onCleanup(@() restore_cxxflags(user_flags)); %#ok<NASGU>
    args{end + 1} = '-DNOISE_HOST_OCTAVE';
  else
    % The modules call the 32-bit "_700" routines of MATLAB's interface;
    % MATLAB's mex adds the interface version export itself.
    args = [args, {'-compatibleArrayDims', '-DNOISE_HOST_MEX_ABI', ...
                   '-DNOISE_API_VERSION_FROM_MEX'}];
  end

  built = {};
  for m = 1:size(modules, 1)
    [name, folder, entry] = modules{m, :};
    if ~exist(fullfile(root, folder, entry), 'file')
      if ~isempty(names)
        error('build_noise: cannot build %s: %s is missing.', name, fullfile(folder, entry));
      end
      fprintf('build_noise: skipped %s (%s is missing)\n', name, fullfile(folder, entry));
      continue;
    end
    if ~exist(outdir, 'dir')
      mkdir(outdir);
    end
    listing = dir(fullfile(root, folder, '*.cpp'));
    sources = {listing.name};
    sources = sources(cellfun(@isempty, regexp(sources, '_entry\.cpp$')) | strcmp(sources, entry));
    objdir = tempname();
    mkdir(objdir);
    cleanup = onCleanup(@() rmdir(objdir, 's')); %#ok<NASGU>
    objects = cell(1, numel(sources));
    for k = 1:numel(sources)
      source = fullfile(root, folder, sources{k});
      source_flags = flags;
      if ~isempty(regexp(sources{k}, '_avx2\.cpp$', 'once'))
        source_flags = [flags ' ' avx2_flags];
      end
      [~, base] = fileparts(sources{k});
      if is_octave
        objects{k} = fullfile(objdir, [base '.o']);
        setenv('CXXFLAGS', [base_flags ' ' source_flags]);
        mex(args{:}, '-c', source, '-o', objects{k});
      else
        mex(args{:}, '-c', source, '-outdir', objdir, ['CXXFLAGS="$CXXFLAGS ' source_flags '"']);
        object = dir(fullfile(objdir, [base '.o*']));  % .o, or .obj on Windows
        objects{k} = fullfile(objdir, object(1).name);
      end
    end
    clear(name);  % a module loaded before is reloaded from the new file
    if is_octave
      mex(args{:}, '-o', fullfile(outdir, [name '.mex']), objects{:});
    else
      mex(args{:}, '-outdir', outdir, '-output', name, objects{:});
    end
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
